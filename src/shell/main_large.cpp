/*
 * Entry point for the large build of the main program.
 */
#include "Program.h"

int main(int argc, char** argv) { return tamblo::runMainProgram(argc, argv, tamblo::Build::Large); }
