// Keeps the library non-empty until the path layer lands.
