# workspace backend
target_sources(tarnello_platform_linux PRIVATE gioworkspace.h gioworkspace.cpp)
target_link_libraries(tarnello_platform_linux PRIVATE PkgConfig::GIO)
