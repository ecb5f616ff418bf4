# workspace backend tests
tarnello_add_test(gioworkspacetest SOURCES gioworkspacetest.cpp LIBS tarnello_platform_linux)
# The same launches on Qt's own event loop, where nothing iterates GLib's main context unless
# the workspace does.
add_test(NAME gioworkspacetest_noglib COMMAND gioworkspacetest)
set_tests_properties(gioworkspacetest_noglib PROPERTIES
    ENVIRONMENT "QT_NO_GLIB=1;TARNELLO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;TARNELLO_LOG_KEYS="
    TIMEOUT 120)
# What the application picker asks of desktop entries.
tarnello_add_test(desktopentriestest SOURCES desktopentriestest.cpp LIBS tarnello_platform_linux)
