// file types
