"""The end-to-end harness: a desktop, buses and a network namespace of the
suite's own, and the program driven as a person would drive it."""
