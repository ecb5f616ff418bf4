# remapping tap: the stored table, the tap's life and its replacements, on the simulated platform
tarnello_add_test(keyboardservicetest SOURCES keyboardservicetest.cpp)
