// Start-up of the controls module: the palette images of its classes and how the design
// surface draws them. Called once before the classes are registered.
#pragma once

namespace rpcontrols {

void initialise();

} // namespace rpcontrols
