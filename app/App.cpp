namespace wc {}
