#ifndef KorPreferencesPageDirectoriesH
#define KorPreferencesPageDirectoriesH

#include <QWidget>

namespace Ui {
	class KorPreferencesPageDirectories;
}

/*! Preferences page "Directories": the user material, climate and template directories, and the
	built-in database and example directories shown read-only. */
class KorPreferencesPageDirectories : public QWidget {
	Q_OBJECT
public:
	explicit KorPreferencesPageDirectories(QWidget * parent);
	~KorPreferencesPageDirectories() override;

	/*! Shows the six directories of the settings. */
	void updateUi();
	/*! Writes the three user directories into the settings; always true. */
	bool storeConfig();

	/*! The form (for tests). */
	Ui::KorPreferencesPageDirectories * ui() const { return m_ui; }

private:
	Ui::KorPreferencesPageDirectories *	m_ui;
};

#endif // KorPreferencesPageDirectoriesH
