// table layer: being written
