// How the own controls look on the design surface, beyond the box every control shows.
#pragma once

// Registers the design-surface painters of TVelRpImage and TVelRpParam (once).
void velRegisterDesignPainters();
