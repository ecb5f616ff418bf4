# audio backend tests
tarnello_add_test(pulseaudiotest SOURCES pulseaudiotest.cpp LIBS tarnello_pulse)
