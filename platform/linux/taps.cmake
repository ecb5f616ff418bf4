# taps backend: the evdev tap chain, our uinput keyboard and the input permission
target_sources(tarnello_platform_linux PRIVATE
    evdevkeymap.h evdevkeymap.cpp
    forwarder.h forwarder.cpp forwardermirror.cpp
    inputdevices.h inputdevices.cpp
    inputdeviceswatch.h inputdeviceswatch.cpp
    inputtrust.h inputtrust.cpp
    tapchain.h tapchain.cpp
    tapchaincodec.h tapchaincodec.cpp
    tapchainreader.h tapchainreader.cpp
    uinputkeyboard.h uinputkeyboard.cpp
)
target_link_libraries(tarnello_platform_linux PUBLIC PkgConfig::EVDEV)
