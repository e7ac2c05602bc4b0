#ifndef KorResourcesH
#define KorResourcesH

/*! The editor's compiled-in resources (icons, splash, style sheet, quantity list). */
namespace KorResources {

/*! Registers the resources of the editor library; the program and test programs call it once
	after the application object exists (a static library's resources are not registered by
	themselves). */
void init();

} // namespace KorResources

#endif // KorResourcesH
