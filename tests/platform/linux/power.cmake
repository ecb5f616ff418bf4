# power backend tests
