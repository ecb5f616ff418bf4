# taps backend
