#ifndef KorMaterialIdMapperH
#define KorMaterialIdMapperH

/*! Maps the material ids of imported projects to material references of the material databases.
	This version maps nothing yet. */
class KorMaterialIdMapper {
};

#endif // KorMaterialIdMapperH
