# workspace backend
target_sources(tarnello_platform_linux PRIVATE gioworkspace.h gioworkspace.cpp
    desktopentries.h desktopentries.cpp)
target_link_libraries(tarnello_platform_linux PRIVATE PkgConfig::GIO)
