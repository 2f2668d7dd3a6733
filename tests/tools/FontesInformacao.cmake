# Test program of this group.
