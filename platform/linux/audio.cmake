# audio backend
target_sources(tarnello_platform_linux PRIVATE
    pulseaudio.h pulseaudio.cpp
    pulseconnection.h pulseconnection.cpp
    pulseeventsound.h pulseeventsound.cpp
    pulsevolume.h pulsevolume.cpp
)
target_link_libraries(tarnello_platform_linux PUBLIC PkgConfig::PULSE)
