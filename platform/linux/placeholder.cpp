// replaced by the Linux implementation
