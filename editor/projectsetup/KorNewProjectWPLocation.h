#ifndef KorNewProjectWPLocationH
#define KorNewProjectWPLocationH

#include <QWizardPage>

#include <ZEK/Path.h>

namespace KORVINA {
	class Init;
}

namespace Ui {
	class KorNewProjectWPLocation;
}

class KorClimateFileInfo;

/*! Page "Select location and climatic data" of the new-project wizard: a climate file from the
	standard or the user climate database, or no climate data. The file of the last accepted run
	is preselected in the next one. Publishes the field "locationSetType" (true: no climate data).
*/
class KorNewProjectWPLocation : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPLocation(QWidget * parent = nullptr);
	~KorNewProjectWPLocation() override;

	void initializePage() override;
	/*! Same as validatePage(). */
	bool isComplete() const override;
	/*! True with "no climate data" or with a selected climate file that exists. */
	bool validatePage() override;

	/*! Import pre-fill with the no-climate choice and the absolute path of a climate file. */
	void setFromSeed(bool noClimateLocation, const QString & climateFile);

	/*! Writes the climate file reference and the albedo; remembers the chosen file. */
	void storeLocation(KORVINA::Init & init) const;

	/*! The reference of the climate's file with the placeholder of its database; the absolute
		path when the file lies outside that database's directory. */
	static ZEK::Path climateFileReference(const KorClimateFileInfo & climate);

	/*! Fills the description browser with the climate's data. */
	void updateDescription(const KorClimateFileInfo & climate);

private slots:
	void onTreeViewChanged(const KorClimateFileInfo & climate);
	void on_radioButtonSelectClimate_toggled(bool checked);

private:
	/*! Selects the remembered file or else the first file of the standard database. */
	bool selectRememberedOrDefault();
	void showNoClimateData();

	Ui::KorNewProjectWPLocation *	m_ui;
	bool							m_seedNoClimate = false;
	QString							m_seedClimateFile;
	bool							m_seedPresent = false;
};

#endif // KorNewProjectWPLocationH
