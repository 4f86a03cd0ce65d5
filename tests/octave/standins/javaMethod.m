function r = javaMethod(method, class_name, varargin)
  % Stands in for Java under the MATLAB rbfbuild plays: MessageDigest's
  % SHA-256 (Octave's hash, on Java's signed bytes), or, with
  % RBF_STANDIN.java false, a session without Java.
  global RBF_STANDIN
  if ~(isfield(RBF_STANDIN, 'java') && RBF_STANDIN.java)
    error('Java is not available');
  end
  assert(strcmp(method, 'getInstance') && strcmp(class_name, 'java.security.MessageDigest') ...
         && isequal(varargin, {'SHA-256'}), 'javaMethod stand-in: unexpected call');
  r = struct('digest', @sha256);
end

function d = sha256(bytes)
  assert(isa(bytes, 'int8'), 'MessageDigest.digest takes Java bytes (int8)');
  hex = hash('sha256', char(typecast(bytes(:)', 'uint8')));
  d = typecast(uint8(hex2dec(reshape(hex, 2, [])')'), 'int8')';
end
