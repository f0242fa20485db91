// Placeholder until the PSF reader lands.
