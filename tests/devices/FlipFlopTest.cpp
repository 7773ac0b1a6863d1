// Filled in by the device library work.
