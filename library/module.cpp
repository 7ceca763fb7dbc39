// The module's exported functions and its load and unload arrive here.
