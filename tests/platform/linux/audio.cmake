# audio backend tests
