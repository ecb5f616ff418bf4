# power backend tests
tarnello_add_test(dbuspowertest SOURCES dbuspowertest.cpp LIBS tarnello_platform_linux)
