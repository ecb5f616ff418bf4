# audio backend
