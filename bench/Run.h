#pragma once
// What the start-up and memory benches share: a drive C of their own with the
// installed programs, starting and ending the programs, reading their memory.

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

#include <memory>
#include <vector>

namespace bench {

// A drive C whose qarvix folder holds the programs of `programDir`, fresh word
// files and links to the install tree's sounds, pictures and videos. Null when
// the tree is not there.
std::unique_ptr<QTemporaryDir> makeDrive(const QString& programDir, const QString& installTree);

// Starts `program` with TAMBLO_DRIVE_C set to `drive`; its pid.
pid_t start(const QString& program, const QStringList& args, const QString& drive);
// Ends `pid` and every program still running from the drive's qarvix folder
// (a build the launcher started), each by its id, and waits for them.
void endAll(pid_t pid, const QString& drive);
// A process's peak resident memory (VmHWM) in KiB; 0 when unknown.
long peakKiB(pid_t pid);
// Its resident memory now (VmRSS) in KiB; 0 when unknown.
long residentKiB(pid_t pid);
// The resident memory of these processes together in KiB: each physical page
// once, so the libraries they share count once, as they do in the machine's
// memory. 0 when the page frames cannot be read (they need root).
long residentTogetherKiB(const std::vector<pid_t>& pids);

double median(std::vector<double> v);

}  // namespace bench
