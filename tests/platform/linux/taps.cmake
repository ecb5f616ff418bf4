# taps backend tests: pipes and FIFOs carry input_event records in place of real devices
tarnello_add_test(evdevkeymaptest SOURCES evdevkeymaptest.cpp LIBS tarnello_platform_linux)
tarnello_add_test(inputdevicestest SOURCES inputdevicestest.cpp LIBS tarnello_platform_linux)
tarnello_add_test(uinputkeyboardtest SOURCES uinputkeyboardtest.cpp LIBS tarnello_platform_linux)
tarnello_add_test(tapchaintest SOURCES tapchaintest.cpp LIBS tarnello_platform_linux)
