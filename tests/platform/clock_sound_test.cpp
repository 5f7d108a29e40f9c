// Tests of the platform layer (being written).
