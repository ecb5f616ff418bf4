# power backend
target_sources(tarnello_platform_linux PRIVATE dbuspower.h dbuspower.cpp)
