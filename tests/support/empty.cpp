// Keeps the helper library non-empty while it holds headers only.
