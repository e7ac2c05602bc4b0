#include "KorPreview3DDialog.h"

#include "X3D_KorvinaGeometrie.h"

KorPreview3DDialog::KorPreview3DDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorPreview3DDialog");
}


void KorPreview3DDialog::setProject(const KORVINA::Project * project) {
	m_project = project;
}


void KorPreview3DDialog::setGeometry(const X3D_KorvinaGeometrie & /*geometry*/) {
}
