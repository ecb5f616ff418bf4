# taps backend tests
