#pragma once
// The maker's addresses, in one place: window captions, the help screen's
// links and its notice all take them from here.

namespace tamblo {

inline constexpr const char* kMakerAddress = "www.abctamblo.example";
inline constexpr const char* kMakerHomePage = "https://www.abctamblo.example/";
inline constexpr const char* kTeacherSitesPage = "https://www.abctamblo.example/teachers.html";

}  // namespace tamblo
