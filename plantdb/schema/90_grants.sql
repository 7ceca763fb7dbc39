-- What the application role may do with the tables, views and sequences.
-- The base table behind KORVA.CLAUSULA_IN is reached only through its view.
GRANT SELECT, INSERT, UPDATE, DELETE
   ON ALL TABLES IN SCHEMA korva, korva_fis, korva_fro, korva_ven, korva_pcp, korva_mat, korva_pec
   TO korva_user;
REVOKE ALL ON korva.clausula_in_sessao FROM korva_user;
GRANT USAGE, SELECT
   ON ALL SEQUENCES IN SCHEMA korva, korva_fis, korva_fro, korva_ven, korva_pcp, korva_mat, korva_pec
   TO korva_user;
