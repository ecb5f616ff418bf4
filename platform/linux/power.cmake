# power backend
