// Placeholder until the window front end lands.
