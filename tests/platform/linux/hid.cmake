# HID and Bluetooth backend tests: a fixture input device list, FIFOs for event nodes, and a
# dbusmock BlueZ on a private bus
tarnello_add_test(prochidtest SOURCES prochidtest.cpp LIBS tarnello_platform_linux)
tarnello_add_test(bluezbluetoothtest SOURCES bluezbluetoothtest.cpp LIBS tarnello_platform_linux)
