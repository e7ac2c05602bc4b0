#ifndef KorPreview3DDialogH
#define KorPreview3DDialogH

#include <QDialog>

namespace KORVINA {
	class Project;
}

class X3D_KorvinaGeometrie;

/*! The modal 3D preview of a construction. This version shows nothing yet. */
class KorPreview3DDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorPreview3DDialog(QWidget * parent);

	/*! The project whose outputs can be shown (may be null: no output preview). */
	void setProject(const KORVINA::Project * project);
	/*! The converted geometry of the construction. */
	void setGeometry(const X3D_KorvinaGeometrie & geometry);

private:
	const KORVINA::Project *	m_project = nullptr;
};

#endif // KorPreview3DDialogH
