# workspace backend
