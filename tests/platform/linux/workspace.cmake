# workspace backend tests
