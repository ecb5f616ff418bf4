# audio backend tests
tarnello_add_test(pulseaudiotest SOURCES pulseaudiotest.cpp LIBS tarnello_pulse)
# It stops and reconfigures the shared sound server for a while: nothing else may use it then.
set_tests_properties(pulseaudiotest PROPERTIES RESOURCE_LOCK pulseaudio)
