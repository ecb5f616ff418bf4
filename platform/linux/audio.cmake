# The PulseAudio backend lives in a plugin, loaded at the first volume change or sound, so the
# program does not carry libpulse and the codecs it pulls in while no shortcut touches audio.
add_library(tarnello_pulse STATIC
    pulseaudio.h pulseaudio.cpp
    pulseconnection.h pulseconnection.cpp
    pulseeventsound.h pulseeventsound.cpp
    pulsevolume.h pulsevolume.cpp
)
target_link_libraries(tarnello_pulse PUBLIC tarnello_platform PkgConfig::PULSE)
set_target_properties(tarnello_pulse PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(tarnello_audio MODULE audioplugin.cpp)
target_link_libraries(tarnello_audio PRIVATE tarnello_pulse)
set_target_properties(tarnello_audio PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
install(TARGETS tarnello_audio LIBRARY DESTINATION lib/tarnello)

target_sources(tarnello_platform_linux PRIVATE pluginaudio.h pluginaudio.cpp)
