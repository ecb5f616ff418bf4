# HID and Bluetooth backends: keyboards from the kernel's input list, paired devices from BlueZ
target_sources(tarnello_platform_linux PRIVATE
    prochid.h prochid.cpp
    bluezbluetooth.h bluezbluetooth.cpp
)
