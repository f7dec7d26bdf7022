// replaced by the host services
