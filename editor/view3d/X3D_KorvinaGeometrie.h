#ifndef X3D_KorvinaGeometrieH
#define X3D_KorvinaGeometrieH

#include <string>

namespace KORVINA {
	class Project;
}

/*! The construction of a 3D project prepared for the X3D and glTF export and the 3D preview.
	This version converts no shapes yet: the composed documents hold an empty scene.
*/
class X3D_KorvinaGeometrie {
public:
	/*! Prepares the geometry of the project's grid and assignments. Throws ZEK::Exception
		("No material available!") when a material assignment names no material of the project. */
	void convertK6pToX3D(const KORVINA::Project & project);
	/*! Appends the X3D 3.3 document of the converted geometry to m_x3dText. */
	void createX3DString();
	/*! Sets m_gltfText to the glTF 2.0 document of the converted geometry. */
	void createGltfString();

	/*! The X3D document, UTF-8. */
	std::string		m_x3dText;
	/*! The glTF document, UTF-8. */
	std::string		m_gltfText;
};

#endif // X3D_KorvinaGeometrieH
