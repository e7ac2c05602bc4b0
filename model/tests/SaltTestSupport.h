#ifndef KORVINA_MODEL_TESTS_SaltTestSupportH
#define KORVINA_MODEL_TESTS_SaltTestSupportH

// The salt set-up of the test database (sodium chloride and sodium sulfate) for hand-made models.

#include <string>

#include <ZEK/Path.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

namespace KorvinaModelTest {

/*! Molar mass of sodium chloride in the test database, kg/mol. */
const double M_NACL = 0.0584428;

/*! Sets the salt database and species of the model's project and reads them into its salt set-up. */
inline void setupSalts(KORVINA_MODEL::ModelImpl & model, const std::string & species = "NaCl_aq NaCl") {
	KORVINA::ModelSettingsSalt & s = model.m_project.m_init.m_modelSettingsSalt;
	s.m_saltDatabase = ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/salt_sodium.sdb");
	s.m_saltSpeciesIDs = species;
	KorvinaTest::MessageRecorder quiet;
	model.m_salts.init(model.m_project);
}

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_SaltTestSupportH
