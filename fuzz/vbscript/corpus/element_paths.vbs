On Error Resume Next
Dim a(3), g
ReDim b(2)
g = Array(1, 2)
Function F(n)
  If n < 2 Then F = n Else F = F(n - 1) + F(n - 2)
End Function
a(1) = F(6)
b(0) = a(1) \ 2
b(5) = 1
g(1) = a(1) Mod 3
Do While a(0) < 4 And b(0) <> 0
  a(0) = a(0) + 1.5
Loop
Host.Value = a(0) & g(1)
Host.ShowMessage Host.Value
Host.Value(1) = 2
