-- The plant's routines are the application role's, as its packages are on
-- the plant's server.
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA korva, korva_ven, korva_mat, korva_pec FROM PUBLIC;
REVOKE ALL ON ALL PROCEDURES IN SCHEMA korva, korva_ven, korva_mat, korva_pec FROM PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA korva, korva_ven, korva_mat, korva_pec TO korva_user;
GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA korva, korva_ven, korva_mat, korva_pec TO korva_user;
