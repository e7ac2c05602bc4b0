#include "X3D_KorvinaGeometrie.h"

#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

void X3D_KorvinaGeometrie::convertK6pToX3D(const KORVINA::Project & project) {
	ZEK::postMessage("Converting geometry to x3d data structures\n", ZEK::MessageType::Progress,
		"[X3D_KorvinaGeometrie::convertK6pToX3D]", 1);
	m_x3dText.clear();
	m_gltfText.clear();
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Material || a.m_reference == "VOID")
			continue;
		bool found = false;
		for (const KORVINA::MaterialReference & m : project.m_materials.m_materials)
			found = found || m.m_displayName == a.m_reference;
		if (!found)
			throw ZEK::Exception("No material available!", "X3D_KorvinaGeometrie::test");
	}
}


void X3D_KorvinaGeometrie::createX3DString() {
	m_x3dText +=
		"<?xml version='1.0' encoding='UTF-8'?>\n"
		"<!DOCTYPE X3D PUBLIC 'ISO//Web3D//DTD X3D 3.3//EN' 'http://www.web3d.org/specifications/x3d-3.3.dtd'>\n"
		"<X3D profile='Immersive' version='3.3'>\n"
		"  <Scene>\n"
		"  </Scene>\n"
		"</X3D>\n";
}


void X3D_KorvinaGeometrie::createGltfString() {
	m_gltfText = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Korvina6\"},\"scene\":0,\"scenes\":[{\"nodes\":[]}]}\n";
}
